#pragma once

#include <string>
#include <string_view>

// The architecture a DLL was built for, read from its PE header before
// anything maps it: a 64-bit program cannot load a 32-bit libvlc.dll, nor
// the other way round, and the viewer deserves to be told which VLC it is.
enum class Architecture { Unknown, X86, X64, Other };

// From the first bytes of a file: Unknown when they hold no PE header
// (or too few of them were read to reach it).
Architecture ArchitectureInHeader(std::string_view bytes);

// From the file itself; Unknown when it cannot be read.
Architecture ArchitectureOfFile(const std::wstring& path);

// The architecture this program was built for.
constexpr Architecture ProgramArchitecture = sizeof(void*) == 8 ? Architecture::X64 : Architecture::X86;
constexpr Architecture OtherArchitecture =
    ProgramArchitecture == Architecture::X64 ? Architecture::X86 : Architecture::X64;

// "64-bit", "32-bit".
const wchar_t* BitsName(Architecture architecture);
