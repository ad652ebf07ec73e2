#pragma once
// The keys the game and its debug panels read. The values are SDL's key codes, so events map
// one to one; Input.cpp checks that they still agree. The gamepad's face buttons and d-pad come as
// keys of their own.
namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightArrow = (1 << 30) | 79,
    LeftArrow = (1 << 30) | 80,
    DownArrow = (1 << 30) | 81,
    UpArrow = (1 << 30) | 82,
    LeftControl = (1 << 30) | 224,
    LeftShift = (1 << 30) | 225,
    // The gamepad's buttons, read like keys (no SDL key has these values).
    GamepadA = (1 << 29) | 1,
    GamepadB,
    GamepadUp,
    GamepadDown,
    GamepadLeft,
    GamepadRight,
};

}  // namespace engine
