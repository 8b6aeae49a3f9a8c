#pragma once

/// Marks a function whose loops the compiler vectorises. On x86-64 it is built twice, and the processor's wider
/// registers are used where it has them. Both versions give the same pixels.
#if defined(__x86_64__)
#define VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_LOOP
#endif
