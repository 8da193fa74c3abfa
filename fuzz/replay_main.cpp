// The fuzz target as a plain program, built by the host compiler in the
// normal build: each file named on the command line goes to
// LLVMFuzzerTestOneInput once. An input that breaks a rule aborts, so CTest
// fails on it without a fuzz session.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        std::printf("%s: kept every rule\n", argv[i]);
    }
    return argc > 1 ? 0 : 1;
}
