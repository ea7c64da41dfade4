#pragma once

namespace Tovu::Login {

// How the player signs in, as the sign-in prompts answer it.
enum class LoginMethod { Guest = 0, Facebook = 1, Apple = 2 };

}  // namespace Tovu::Login
