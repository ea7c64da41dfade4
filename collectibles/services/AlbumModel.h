#pragma once

#include "collectibles/data/AlbumData.h"
#include "core/variables/VarType.h"

namespace Tovu::Collectibles {

// The card album. The state manager replaces the value whole.
class AlbumModel : public Core::VarType<AlbumData> {
public:
    using VarType::VarType;
};

}  // namespace Tovu::Collectibles
