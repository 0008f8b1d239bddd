// Loops for the compiled-away benchmark; see DisabledCalls.cpp.
#pragma once

class TZRKLogCustomSession;

void LoopWithDisabledCalls(TZRKLogCustomSession* session, int count);
void EmptyLoop(TZRKLogCustomSession* session, int count);
