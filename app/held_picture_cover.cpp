#include "held_picture_cover.h"

#include <QGuiApplication>

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

namespace {

QNativeInterface::QX11Application* X11() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); }

Display* X11Display() { return X11() ? X11()->display() : nullptr; }

// The windows in the answer keep what stands on the screen where they are
// shown again, until drawn on: no background of their own.
void KeepWhatStandsUnder(xcb_connection_t* connection, const xcb_query_tree_reply_t* children) {
  const xcb_window_t* child = xcb_query_tree_children(children);
  const uint32_t none = XCB_BACK_PIXMAP_NONE;
  for (int i = 0; i < xcb_query_tree_children_length(children); ++i)
    xcb_change_window_attributes(connection, child[i], XCB_CW_BACK_PIXMAP, &none);
}

}  // namespace

void HeldPictureCover::Show(unsigned long form, unsigned long panel, int left, int top, int width, int height) {
  Display* display = X11Display();
  if (!display || width <= 0 || height <= 0) return;  // the form's black stays the cover
  const int screen = DefaultScreen(display);
  if (!window_) {
    // Selects no input: keys go on to the form beneath, as over the panel.
    window_ = XCreateSimpleWindow(display, form, left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                  BlackPixel(display, screen));
  }
  // libVLC draws into a window of its own inside the panel: the copy takes
  // it in. The window keeps the pixmap as its background; freed here, the
  // server lets it go with the next background.
  const Pixmap picture = XCreatePixmap(display, form, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                       static_cast<unsigned>(DefaultDepth(display, screen)));
  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;
  values.graphics_exposures = False;
  const GC gc = XCreateGC(display, picture, GCSubwindowMode | GCGraphicsExposures, &values);
  XCopyArea(display, panel, picture, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0);
  XFreeGC(display, gc);
  XSetWindowBackgroundPixmap(display, window_, picture);
  XFreePixmap(display, picture);
  XMoveResizeWindow(display, window_, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XMapRaised(display, window_);
  XClearWindow(display, window_);
  // libVLC may have made its window anew since the last cover.
  if (!childrenAsked_) childrenAsked_ = xcb_query_tree(X11()->connection(), static_cast<xcb_window_t>(panel)).sequence;
  // Sent before the seek that follows: the copy is of the picture before it.
  XFlush(display);
}

void HeldPictureCover::Hide() {
  Display* display = X11Display();
  if (!display || !window_) return;
  if (childrenAsked_) {
    // Taken only if it has come: nothing here waits for the server.
    xcb_connection_t* connection = X11()->connection();
    void* children = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection, childrenAsked_, &children, &error)) {
      xcb_discard_reply(connection, childrenAsked_);
    } else if (children) {
      KeepWhatStandsUnder(connection, static_cast<xcb_query_tree_reply_t*>(children));
    }
    std::free(children);
    std::free(error);
    childrenAsked_ = 0;
  }
  XUnmapWindow(display, window_);
  // The picture's copy goes with the background.
  XSetWindowBackground(display, window_, BlackPixel(display, DefaultScreen(display)));
  XFlush(display);
}
