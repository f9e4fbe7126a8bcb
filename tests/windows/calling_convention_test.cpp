// The hand-declared media-overlay interfaces against methods written as
// Windows' SDK declares them, in C with __stdcall: every call reaches its
// method with its arguments, and the system's call of the program's
// handler reaches it too. On x64 there is one calling convention, so this
// proves something in the 32-bit build, where a method declared without
// STDMETHODCALLTYPE is __thiscall and takes its arguments from elsewhere.
// Also: the architecture of a DLL from its header, and the sizes of what
// the program hands the system by value.
#include <gtest/gtest.h>

#include <string>

#include "media_transport_interfaces.h"
#include "pe_architecture.h"
#include "stdcall_controls.h"

namespace {

static_assert(sizeof(smtc::PlaybackStatus) == 4 && sizeof(smtc::PlaybackType) == 4 &&
              sizeof(smtc::Button) == 4, "WinRT enumerations are 32-bit");
static_assert(sizeof(EventRegistrationToken) == 8 && sizeof(boolean) == 1, "as the SDK has them");

struct Handler : smtc::IButtonPressedHandler {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Invoke(smtc::IControls* sender, smtc::IButtonPressedArgs* args) override {
    self = this;
    this->sender = sender;
    this->args = args;
    return 0x2a;
  }
  void* self = nullptr;
  void* sender = nullptr;
  void* args = nullptr;
};

TEST(CallingConvention, DeclaredMethodsReachTheSdksStdcallMethodsWithTheirArguments) {
  auto* controls = static_cast<smtc::IControls*>(StdcallControls());
  void* object = nullptr;
  EXPECT_EQ(controls->QueryInterface(smtc::IID_Controls, &object), S_OK);
  EXPECT_EQ(stdcallCalls.iid, &smtc::IID_Controls);
  EXPECT_EQ(object, controls);
  EXPECT_EQ(controls->AddRef(), 2u);
  EXPECT_EQ(controls->put_PlaybackStatus(smtc::PlaybackStatus::Paused), S_OK);
  EXPECT_STREQ(stdcallCalls.method, "put_PlaybackStatus");
  EXPECT_EQ(stdcallCalls.status, 4);
  EXPECT_EQ(controls->put_IsEnabled(true), S_OK);
  EXPECT_EQ(stdcallCalls.flag, 1);
  EXPECT_EQ(controls->put_IsPlayEnabled(false), 0x12345678) << "the method's own answer";
  EXPECT_EQ(stdcallCalls.flag, 0);

  Handler handler;
  EventRegistrationToken token{};
  EXPECT_EQ(controls->add_ButtonPressed(&handler, &token), S_OK);
  EXPECT_EQ(token.value, 0x0123456789abcdefLL);
  EXPECT_EQ(handler.self, &handler) << "the system's call reached the program's handler";
  EXPECT_EQ(handler.sender, controls);
  EXPECT_EQ(handler.args, &stdcallCalls);
  EXPECT_EQ(stdcallCalls.invokeResult, 0x2a);
  EXPECT_EQ(controls->remove_ButtonPressed(token), S_OK);
  EXPECT_EQ(stdcallCalls.token, 0x0123456789abcdefLL) << "a token passed by value";
  EXPECT_EQ(controls->Release(), 1u);
  EXPECT_TRUE(stdcallCalls.sameObject) << "a method was called on another object";
  EXPECT_EQ(stdcallCalls.count, 8);
}

TEST(PeArchitecture, IsReadFromTheHeader) {
  // A DOS header pointing at 0x40, then "PE\0\0" and the machine.
  auto image = [](unsigned machine, size_t peAt = 0x40) {
    std::string bytes(peAt + 24, '\0');
    bytes[0] = 'M', bytes[1] = 'Z';
    bytes[0x3C] = static_cast<char>(peAt & 0xff), bytes[0x3D] = static_cast<char>(peAt >> 8);
    bytes.replace(peAt, 4, std::string("PE\0\0", 4));
    bytes[peAt + 4] = static_cast<char>(machine & 0xff), bytes[peAt + 5] = static_cast<char>(machine >> 8);
    return bytes;
  };
  const struct {
    std::string bytes;
    Architecture expected;
  } cases[] = {
      {image(0x8664), Architecture::X64},
      {image(0x14c), Architecture::X86},
      {image(0x14c, 0x200), Architecture::X86},
      {image(0xaa64), Architecture::Other},  // ARM64
      {image(0x8664).substr(0, 0x44), Architecture::Unknown},  // cut inside the machine field
      {"ZM" + image(0x8664).substr(2), Architecture::Unknown},
      {std::string(0x40, 'M'), Architecture::Unknown},  // points far beyond the bytes
      {"", Architecture::Unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArchitectureInHeader(c.bytes), c.expected) << c.bytes.size() << " bytes";
  EXPECT_EQ(ProgramArchitecture, sizeof(void*) == 8 ? Architecture::X64 : Architecture::X86);
}

}  // namespace
