// How a program started with separate arguments hands them to the
// converter, which takes one command line as the Windows program does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// No arguments give an empty command line (the defaults). Otherwise the
// first argument is the source path, quoted so that it may hold spaces,
// and every further argument follows behind a space.
std::string JoinArguments(std::span<const char* const> arguments);

// The text a sole "--help" or "--version" asks for; none for any other
// arguments, which are a conversion.
std::optional<std::string> InformationRequest(
    std::span<const char* const> arguments);
