#pragma once

#include <cstdint>
#include <string>

#include "copy_container.h"

// A TS or PS copy's keyframe at or before a jump's target, read from the
// copy (keyframe_search.h) as a run-up is asked for: within 300 ms, on a
// thread of its own, so that storage that stalls keeps the fixed run-up.

// From the copy's head and container, at start-up; whether its video time
// stamps could be read.
bool PlanCopyKeyframes(ContainerKind kind, const std::string& head);

// The picture's time of the keyframe at or before ms, no further back than
// 5 s; -1 where there is none, or the copy does not tell in time.
int64_t CopyKeyframeBefore(int64_t ms);
