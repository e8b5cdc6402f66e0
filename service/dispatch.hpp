// The dispatcher that every service group shares, and what it works with: the slots of a
// group's table, the call a slot's handler is given and the caller's buffers.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/registers.hpp"

namespace biosrt {

struct Runtime;
struct ServiceGroup;

// What DS:DX, DS:SI and ES:SI address in the caller's memory. A null pointer means the
// caller gave no buffer there; a service then neither reads nor writes through it.
struct CallerBuffers {
    void* ds_dx = nullptr;
    void* ds_si = nullptr;
    void* es_si = nullptr;
};

// A handler reads its inputs from the group's block and the caller's buffers, and writes its
// results only into the block (AX, and DX for a second word).
struct ServiceCall {
    Registers& regs;
    const CallerBuffers& buffers;
};

using ServiceHandler = void (*)(Runtime& runtime, ServiceCall& call);

struct ServiceSlot {
    const char* name;
    ServiceHandler handler;  // nullptr: an empty slot
};

// Saves the caller's registers in the group's block (the runtime's),  runs the slot's handler and
// hands back AX, BX, CX, DX, SI and DI from the block; DS and ES keep the caller's values.
void dispatch(Runtime& runtime, ServiceGroup& group, Registers& regs,
              const CallerBuffers& buffers = {});

}  // namespace biosrt
