#pragma once
// The headless renderer: draws nothing and needs no GL. With `collect` it still gathers what each
// camera would draw into stats(), so tests can count draw submissions.
#include "platform/render/RenderSystem.h"

namespace engine {

class NullRenderSystem : public RenderSystem {
public:
    explicit NullRenderSystem(bool collect = false) : collect_(collect) {}
    void Render() override;

private:
    bool collect_;
};

}  // namespace engine
