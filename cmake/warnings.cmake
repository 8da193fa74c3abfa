# The warnings every target is built with. Host C++ is held to ISO C++ too;
# the viewer is GNU C++ (a flexible array ends its input field) and its
# explicit compile commands add -Werror instead.
set(DAYVIEW_WARNINGS -Wall -Wextra)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${DAYVIEW_WARNINGS};-Wpedantic>")
