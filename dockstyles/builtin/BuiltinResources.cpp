// The built-in styles are compiled into this library as resources (see
// CMakeLists.txt); DockStyles() registers them by name.
