/*
 * Finds out whether OpenGL runs on hardware or in software, in a forked child, so that the caller
 * can go on starting up meanwhile. The child opens its own display connection, tries the Mesa
 * query and then a real context, and writes one line of text to a pipe. Answer() collects it,
 * waiting if need be, and reaps the child; where there is no child it asks in this process
 * instead. The answer can be collected from the pipe once.
 */
#include "opengl_probe.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool HasExtension(const char* extensions, const char* name) {
  const std::size_t length = std::strlen(name);
  // Whole names alone count. Looking for GLX_A in "GLX_AB GLX_A", the first hit is followed by B
  // and is passed over; the second, after a space and at the end, matches. A null list gives
  // false.
  for (const char* p = extensions; p && (p = std::strstr(p, name)); p += length) {
    if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  }
  return false;
}

// GLX_MESA_query_renderer answers without a context.
bool AskMesa(Display* display, int screen, OpenGlRenderer& renderer, std::string& detail) {
  // The extension list is checked first because glXGetProcAddressARB may return a pointer even for
  // a function the display does not support.
  if (!HasExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer")) return false;
  auto queryInteger = reinterpret_cast<PFNGLXQUERYRENDERERINTEGERMESAPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererIntegerMESA")));
  auto queryString = reinterpret_cast<PFNGLXQUERYRENDERERSTRINGMESAPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererStringMESA")));
  unsigned accelerated = 0;
  if (!queryInteger || !queryInteger(display, screen, 0, GLX_RENDERER_ACCELERATED_MESA, &accelerated)) {
    return false;
  }
  // The device name serves the description; the answer stands without it.
  const char* device = queryString ? queryString(display, screen, 0, GLX_RENDERER_DEVICE_ID_MESA) : nullptr;
  detail = std::string(device ? device : "a renderer") + ", accelerated " + (accelerated ? "yes" : "no") +
           " (GLX_MESA_query_renderer)";
  renderer = accelerated ? OpenGlRenderer::Accelerated : OpenGlRenderer::Software;
  return true;
}

// Otherwise the renderer's name, from a context made current on a small
// window that is never shown.
bool AskContext(Display* display, int screen, OpenGlRenderer& renderer, std::string& detail) {
  int attributes[] = {GLX_RGBA, None};
  XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
  if (!visual) return false;
  bool answered = false;
  if (GLXContext context = glXCreateContext(display, visual, nullptr, True)) {
    XSetWindowAttributes window{};
    // The chosen visual may differ from the root window's, so the window needs a colormap made for
    // it.
    window.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    const Window drawable = XCreateWindow(display, RootWindow(display, screen), 0, 0, 1, 1, 0,
                                          visual->depth, InputOutput, visual->visual, CWColormap, &window);
    if (glXMakeCurrent(display, drawable, context)) {
      const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      if (name) {
        // The string belongs to the OpenGL implementation, so it is copied while the context still
        // exists.
        detail = std::string(name) + " (renderer string)";
        renderer = NamesSoftwareRenderer(name) ? OpenGlRenderer::Software : OpenGlRenderer::Accelerated;
        answered = true;
      }
      // A context that is still current would not really be destroyed until it is released.
      glXMakeCurrent(display, None, nullptr);
    }
    glXDestroyContext(display, context);
    XDestroyWindow(display, drawable);
    XFreeColormap(display, window.colormap);
  }
  XFree(visual);
  return answered;
}

OpenGlRenderer AskDisplay(std::string& detail) {
  // This text stays when neither way of asking gets an answer, and Unknown with it.
  detail = "no answer from GLX";
  Display* display = XOpenDisplay(nullptr);
  if (!display) return OpenGlRenderer::Unknown;
  OpenGlRenderer renderer = OpenGlRenderer::Unknown;
  const int screen = DefaultScreen(display);
  int errorBase = 0, eventBase = 0;
  if (glXQueryExtension(display, &errorBase, &eventBase) &&
      !AskMesa(display, screen, renderer, detail)) {
    AskContext(display, screen, renderer, detail);
  }
  XCloseDisplay(display);
  return renderer;
}

// The child's answer: one character for the renderer, then the detail.
constexpr char Codes[] = {'a', 's', 'u'};  // in OpenGlRenderer's order

}  // namespace

OpenGlProbe::OpenGlProbe() {
  int ends[2];
  if (pipe(ends) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    close(ends[0]);
    const auto started = std::chrono::steady_clock::now();
    std::string detail;
    const OpenGlRenderer renderer = AskDisplay(detail);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    char timing[48];
    std::snprintf(timing, sizeof timing, "; asked in %.0f ms", took.count());
    // For example "sllvmpipe (renderer string); asked in 40 ms": the leading s is the code, the
    // rest is the detail.
    const std::string answer = Codes[static_cast<int>(renderer)] + detail + timing;
    const ssize_t written = write(ends[1], answer.data(), answer.size());
    // _exit skips the exit handlers and the output buffers inherited from the parent, which would
    // otherwise run or be written twice.
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  // The parent must give up its copy of the writing end: while it is open, the read in Answer()
  // would never see the end of the data.
  close(ends[1]);
  if (child_ < 0) {
    close(ends[0]);
    return;
  }
  answer_ = ends[0];
}

OpenGlProbe::~OpenGlProbe() {
  if (answer_ >= 0) close(answer_);
  // An uncollected child is still waited for, so that no zombie remains; this lasts until the
  // child has finished asking.
  if (child_ > 0) waitpid(child_, nullptr, 0);
}

OpenGlRenderer OpenGlProbe::Answer(std::string& detail) {
  if (answer_ < 0) return AskDisplay(detail);  // no child to ask: here, then
  std::string answer;
  char buffer[256];
  // A read of 0 means the child has closed its end, normally by exiting, so the text is complete.
  // A read broken off by a signal is repeated.
  for (ssize_t got; (got = read(answer_, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  close(answer_);
  // Both members are reset so that the destructor neither closes the pipe nor waits for the child
  // a second time.
  answer_ = -1;
  waitpid(child_, nullptr, 0);
  child_ = -1;
  for (int i = 0; i < 3; ++i) {
    // The position in Codes is the enumerator's value: s is at 1, so it gives the renderer
    // numbered 1. A child that died before writing leaves the answer empty, which ends as Unknown.
    if (!answer.empty() && answer[0] == Codes[i]) {
      detail = answer.substr(1);
      return static_cast<OpenGlRenderer>(i);
    }
  }
  detail = "the probe gave no answer";
  return OpenGlRenderer::Unknown;
}
