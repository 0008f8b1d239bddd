// Sample messages of every subtype a viewer shows, made with the producer's
// own payload writers where there is one.
#pragma once

#include <memory>
#include <vector>

#include "logmsg/LogMessage.h"

std::vector<std::unique_ptr<TZRKLogMessage>> SampleMessages();
