#pragma once
// Hot pixel loops are compiled twice, for AVX2 and for any x86-64, and the
// right one is picked when the program loads: one binary for every machine.
// ThreadSanitizer cannot run the load-time resolver, so its builds keep the
// portable loop only.

#if defined(__SANITIZE_THREAD__)
#define GLIMMORA_VECTOR_CLONES
#elif defined(__x86_64__)
#define GLIMMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GLIMMORA_VECTOR_CLONES
#endif
