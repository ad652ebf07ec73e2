#pragma once
// A component a scene holds one of, reached as Self::Instance: the one waking last takes the place,
// and gives it up as it goes unless another has taken it since. Declared as
// `class X : public Behaviour<X, SceneSingleton<X>>`; an Awake or OnDestroy of its own calls these.
#include "platform/engine/Component.h"

namespace engine {

template <class Self, class Base = Component>
class SceneSingleton : public Base {
public:
    using Base::Base;
    static inline Ref<Self> Instance;

    void Awake() override { Instance = static_cast<Self*>(this); }
    void OnDestroy() override {
        if (Instance.get() == static_cast<Self*>(this)) Instance = nullptr;
    }
};

}  // namespace engine
