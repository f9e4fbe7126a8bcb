#include "pe_architecture.h"

#include <windows.h>

namespace {

unsigned ReadLittleEndian(std::string_view bytes, size_t at, size_t count) {
  unsigned value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

Architecture ArchitectureInHeader(std::string_view bytes) {
  // The DOS header starts "MZ" and says at 0x3C where "PE\0\0" and the
  // COFF header's machine field are.
  if (bytes.size() < 0x40 || bytes.substr(0, 2) != "MZ") return Architecture::Unknown;
  const size_t pe = ReadLittleEndian(bytes, 0x3C, 4);
  if (pe > bytes.size() || bytes.size() - pe < 6 || bytes.substr(pe, 4) != std::string_view("PE\0\0", 4))
    return Architecture::Unknown;
  switch (ReadLittleEndian(bytes, pe + 4, 2)) {
    case IMAGE_FILE_MACHINE_I386: return Architecture::X86;
    case IMAGE_FILE_MACHINE_AMD64: return Architecture::X64;
    default: return Architecture::Other;
  }
}

Architecture ArchitectureOfFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Architecture::Unknown;
  // Linkers put the PE header within the first few hundred bytes.
  char header[4096];
  DWORD read = 0;
  const BOOL ok = ReadFile(file, header, sizeof header, &read, nullptr);
  CloseHandle(file);
  return ok ? ArchitectureInHeader(std::string_view(header, read)) : Architecture::Unknown;
}

const wchar_t* BitsName(Architecture architecture) {
  switch (architecture) {
    case Architecture::X86: return L"32-bit";
    case Architecture::X64: return L"64-bit";
    default: return L"unknown";
  }
}
