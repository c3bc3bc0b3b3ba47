// Converting many files in one call: each input to the same name with the
// other extension in an output folder; a failing file is reported and the
// rest go on.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Splits "--outdir DIR" out of the arguments; false with a message when it
// has no value. outdir stays empty when the option is absent.
bool TakeOutdir(std::vector<std::string>& args, std::string& outdir, std::string& problem);

// Runs convert(in, out) for every input, out being outdir + the input's name
// with `extension` in place of its own. Returns 0 when every file converted,
// else 1. With more than a handful of files and a terminal on standard error
// a progress line is kept up to date there. With workers above 1, that many
// threads convert files at once: convert must then be safe to call from
// several threads.
int ConvertEach(const std::vector<std::string>& inputs, const std::string& outdir, const std::string& extension,
                const std::function<int(const std::string& in, const std::string& out)>& convert,
                unsigned workers = 1);

// Runs convert(i) for every i below count, on `workers` threads, with the
// progress line of ConvertEach; returns how many did not return 0.
std::size_t ConvertNumbered(std::size_t count, const std::function<int(std::size_t)>& convert, unsigned workers);
