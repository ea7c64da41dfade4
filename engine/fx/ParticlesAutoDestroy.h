#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

// Removes an effect once its particles are done: when it wakes it collects the particle systems of its
// object and its children (inactive ones too); on the first frame none of them is alive (or there are none)
// it destroys its object and raises Destroyed. Disabling it destroys its object too (without the event).
class ParticlesAutoDestroy : public Behaviour {
public:
    Event<> Destroyed;
    std::vector<Ref<ParticleSystem>> particles;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool AnyAlive() const;
    void DestroyObject();

    bool done_ = false;
};

}  // namespace Tovu::Engine
