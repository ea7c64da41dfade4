#pragma once

#include <string>

#include "core/features/FeatureController.h"
#include "engine/base/Ref.h"
#include "server/data/BuildData.h"

namespace Tovu::Covel {

class BuildController;

// The build feature's place in the game scene: each run makes the build screen from its template under the
// container, enters it, and hands its result (or failure) on; Dispose removes the screen, which resolves a
// run still going with false.
class BuildContainer : public Managers::FeatureController<Data::BuildData, bool> {
public:
    // ---- Set with the container: the TemplateRegistry path of the build screen.
    std::string screenTemplate;

    // ---- Run-time state: the screen of the current run; null once disposed.
    Engine::Ref<BuildController> controller;

    void Activate() override;
    void Dispose() override;

protected:
    void Load() override;
};

}  // namespace Tovu::Covel
