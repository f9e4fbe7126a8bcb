/* Preloaded into the program under LeakSanitizer: libVLC unloads its plugins
 * when it is released, and the leak report could then not name the library
 * a leak came from. Keeping every module loaded keeps the names. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
