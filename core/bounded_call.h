#pragma once

#include <functional>
#include <string>

// Runs call(argument) on a thread of its own and waits for it boundMs at
// the most; false when it has not returned by then, and it is left to run
// on (argument must outlive it). For calls that can wait for ever on
// storage that never answers.
bool CallWithinBound(void (*call)(void*), void* argument, int boundMs);

// The answer of ask(), made the same way; empty when it has not answered
// within boundMs. ask is left to run on, owning what it holds, and a late
// answer is freed when it returns.
std::string AnswerWithinBound(std::function<std::string()> ask, int boundMs);
