#pragma once

namespace Tovu::Server {

// Registers the polymorphic records of the server replies with their JSON type switches:
//  - rewards (RewardItem) by "type": the kinds of RewardTypes, with the card, letter-token and card-pack
//    classes; a reward of any other type is left out of its array with the warning
//    "Item type <type> is not supported for RewardItem ..." (never kept as null);
//  - slot actions (ActionResponse): the attack action record for "attack" and "superAttack", the loot action
//    record for "loot" and "superLoot", the plain record for any other type;
//  - stories (StoryData): the attack and loot stories for their types, the plain story for any other type.
// The app calls it at start and tests before they read replies; ApiParser also makes sure of it. Idempotent.
// Main thread only.
void RegisterRecordTypes();

}  // namespace Tovu::Server
