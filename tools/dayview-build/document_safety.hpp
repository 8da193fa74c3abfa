// Refusals that keep the user's document safe: from the build written over
// it, and from the build's Clone command writing over it later.
#pragma once

#include <string>

// Throws a BuildError when OUTPUT is the INPUT file itself, however its path
// is spelt. An output that is a symbolic link passes: the build replaces the
// link, never the file it points to.
void refuse_output_over_input(const std::string& input, const std::string& output);

// Throws a BuildError when the clone name, made from the output's name, is
// the input's own name ignoring case while the build goes into the input's
// folder: run from there, its Clone command would overwrite the document.
void refuse_clone_over_input(const std::string& input, const std::string& output, const std::string& clone_name);
