#pragma once

/// How the heap is used over a refresh: the engine's rows are freed on its thread while the pages, the web's
/// pages and their JSON are built on others, and a snapshot of a million rows is let go of at the next.

/// Few arenas, and big blocks mapped on their own, so that what one thread frees another reuses, and a block
/// of a snapshot goes back to the system when the snapshot does. Called once, before any thread starts; the
/// C library's own environment variables (MALLOC_ARENA_MAX, MALLOC_MMAP_THRESHOLD_) still win.
void LimitarHeap();

/// Hands the heap's free pages back to the system, in every arena. Called after a refresh's big frees.
void DevolverMemoria();
