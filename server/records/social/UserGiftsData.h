#pragma once

#include "engine/data/Json.h"
#include "server/records/social/GiftsAmount.h"
#include "server/records/social/GiftsContainer.h"
#include "server/records/social/GiftsCooldowns.h"

namespace Tovu::Social {

// The gifts between the player and the friends.
struct UserGiftsData {
    GiftsContainer sent;      // the last gift sent to each friend
    GiftsContainer received;  // gifts waiting to be collected
    Social::GiftsCooldowns giftsCooldowns;
    Social::GiftsAmount GiftsAmount;  // the JSON member is spelled with a capital G

    TOVU_JSON_RECORD(UserGiftsData, (sent), (received), (giftsCooldowns), (GiftsAmount))
};

}  // namespace Tovu::Social
