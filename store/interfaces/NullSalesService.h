#pragma once

// For tests only: a special-offer service without offers, for fakes that answer a few of its operations and
// leave the rest alone. Everything finishes at once.

#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "store/interfaces/ISalesService.h"

namespace Tovu::Services {

class NullSalesService : public ISalesService {
public:
    void Init() override {}
    std::vector<Store::SpecialOfferData> GetSpecialOfferForLocation(Store::SpecialOfferLocations,
                                                                    bool) override {
        return {};
    }
    Engine::Promise<> ShowOutOfCoinsOffer(Store::SpecialOfferLocations, bool, long long, bool,
                                          bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> CacheSaleBundles() override { return Engine::Promise<>::Resolved(); }
    void RegisterToModelUpdates() override {}
    void UnregisterFromModelUpdates() override {}
    Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> ShowOfferPopupWithName(const std::string&) override {
        return Engine::Promise<>::Resolved();
    }
};

}  // namespace Tovu::Services
