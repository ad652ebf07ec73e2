#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
TEST(Engine, Builds) { engine::Engine e; e.Frame(1/60.f); }
