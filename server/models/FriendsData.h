#pragma once

#include "core/lists/ScriptableList.h"
#include "server/data/ExternalUserData.h"

namespace Tovu::User {

// The friends list; a friend is found by uid through the list's identifier lookup.
class FriendsData : public Core::ScriptableList<ExternalUserData> {};

}  // namespace Tovu::User
