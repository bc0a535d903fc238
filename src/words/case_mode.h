// How the word section converts the case of its words (-wl, -wu).
#pragma once

enum class CCaseMode : int { kKeep = 0, kLower = 1, kUpper = 2 };
