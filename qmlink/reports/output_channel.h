#pragma once
// The output channel is the printing layer's.
#include "printing/output_channel.h"
