/*
 * Works out what one frame draws and in which order. Collect asks UiDrawList for the UI items,
 * turns the particle systems that have something to show into batches through BatchOf, and passes
 * both to Merge. Merge sorts the batches by layer and order and weaves them between the items,
 * whose own order it leaves alone. Hierarchy order settles ties between batches, which works
 * because Collect sorts by it first and Merge then uses a stable sort.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiDrawList.h"

namespace Tovu::Engine {

namespace {
ParticleBatch BatchOf(ParticleSystem& system, Vec2 ppu) {
    ParticleBatch batch;
    batch.source = &system;
    const ParticleSystemRenderer& renderer = system.renderer();
    batch.sortingLayerValue = SortingLayer::GetLayerValueFromName(renderer.sortingLayerName());
    batch.sortingOrder = renderer.sortingOrder();
    const bool local = system.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Transform* transform = system.transform();
    // Only the x scale affects particle size, and its absolute value keeps a mirrored system's
    // particles from getting a negative size. World-space systems ignore the transform for both
    // size and position.
    const float sizeScale = local && transform ? std::abs(transform->lossyScale().x) : 1.f;
    std::vector<Particle> all(static_cast<std::size_t>(system.particleCount()));
    const int n = system.GetParticles(all);
    batch.particles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Particle& p = all[static_cast<std::size_t>(i)];
        const Vec3 world = local && transform ? transform->TransformPoint(p.position) : p.position;
        ParticleSprite sprite;
        sprite.center = world.xy().Scale(ppu);
        // Centers scale per axis, but a disc has one size, so the larger factor is used: a start
        // size of 4 at (2, 3) pixels per unit gives 12.
        sprite.size = p.startSize * sizeScale * std::max(ppu.x, ppu.y);
        sprite.color = p.startColor;
        // Invisible particles are dropped here, so a batch can end up empty even though its system
        // has live particles.
        if (sprite.size > 0 && sprite.color.a > 0) {
            batch.particles.push_back(sprite);
        }
    }
    return batch;
}

// Where a system stands in the walk of the hierarchy: scene load order (the persistent scene last), sibling
// indices from the root down, then its place among its object's components.
std::vector<int> HierarchyOrder(const ParticleSystem& system) {
    // Filled from the object up to its root and then reversed, so comparing two paths compares the
    // scene first. The third child of the first root object in scene 0 starts with {0, 0, 2},
    // followed by its component index.
    std::vector<int> path;
    const GameObject* object = system.gameObject();
    for (const Transform* t = object->transform(); t != nullptr; t = t->parent()) {
        path.push_back(t->GetSiblingIndex());
    }
    int sceneIndex = 0;
    if (SceneManager* manager = SceneManager::Current()) {
        // Stays at the count when no listed scene matches, which sorts such objects after those of
        // every listed scene.
        sceneIndex = manager->sceneCount();
        for (int i = 0; i < manager->sceneCount(); ++i) {
            if (manager->GetSceneAt(i) == object->scene()) {
                sceneIndex = i;
                break;
            }
        }
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        if (object->GetComponentAt(i) == &system) {
            path.push_back(static_cast<int>(i));
            break;
        }
    }
    return path;
}
}  // namespace

RenderList RenderList::Collect(const Options& options) {
    if (Engine::Current() == nullptr) {
        return {};
    }
    UiDrawList::Options ui;
    ui.pixelsPerUnit = options.pixelsPerUnit;
    ui.textAsGlyphs = options.textAsGlyphs;
    std::vector<UiDrawItem> items = UiDrawList::Build(ui);

    // The systems that draw, from the registry they keep themselves (no walk of every object), put back in
    // hierarchy order: systems of equal sorting draw in that order.
    std::vector<std::pair<std::vector<int>, ParticleSystem*>> drawing;
    for (ParticleSystem* system : ParticleSystemRegistry::Enabled()) {
        if (!system->isActiveAndEnabled() || system->particleCount() == 0 || !system->renderer().enabled()) {
            continue;
        }
        // The first system gets an empty path, so a frame with a single system skips the hierarchy
        // walk. Its real path is filled in below, before sorting, once there is a second one to
        // compare with.
        drawing.emplace_back(drawing.empty() ? std::vector<int>{} : HierarchyOrder(*system), system);
    }
    if (drawing.size() > 1) {
        drawing.front().first = HierarchyOrder(*drawing.front().second);
        std::sort(drawing.begin(), drawing.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<ParticleBatch> batches;
    for (const auto& [order, system] : drawing) {
        ParticleBatch batch = BatchOf(*system, options.pixelsPerUnit);
        if (!batch.particles.empty()) {
            batches.push_back(std::move(batch));
        }
    }
    return Merge(std::move(items), std::move(batches));
}

RenderList RenderList::Merge(std::vector<UiDrawItem> items, std::vector<ParticleBatch> particles) {
    RenderList list;
    list.items = std::move(items);
    list.particles = std::move(particles);
    // Batches in sorting order; systems with equal sorting keep the order they were found in (the hierarchy).
    std::vector<std::size_t> order(list.particles.size());
    // Indices are sorted instead of the batches, so the index stored in a step stays valid for
    // list.particles.
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Arrays compare element by element: the layer decides, and the order counts only within the
    // same layer.
    auto key = [&](std::size_t i) {
        return std::array<int, 2>{list.particles[i].sortingLayerValue, list.particles[i].sortingOrder};
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

    list.steps.reserve(list.items.size() + list.particles.size());
    // A merge of two sorted sequences with next as the batch cursor. The items must already be in
    // ascending order, since they are never sorted here.
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const std::array<int, 2> itemKey{list.items[i].sortingLayerValue, list.items[i].sortingOrder};
        // Particles strictly below this item's canvas go first; equal sorting puts them above the canvas.
        while (next < order.size() && key(order[next]) < itemKey) {
            list.steps.push_back({Step::Kind::Particles, order[next++]});
        }
        list.steps.push_back({Step::Kind::Ui, i});
    }
    // What remains sorts level with or above the last item, or there were no items at all.
    while (next < order.size()) {
        list.steps.push_back({Step::Kind::Particles, order[next++]});
    }
    return list;
}

}  // namespace Tovu::Engine
