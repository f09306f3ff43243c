// Enumerations shared by the particle emitter, the effect node and the batch node.
#pragma once

// Where an emitter's particles live: free (world space, they stay behind when the emitter moves),
// relative (the emitter's position in its parent), grouped (the emitter's own space).
enum class EmitterPositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

// How an emitter's quads are drawn: from its own buffers, from its effect's shared atlas, or from the
// atlases of the batch node its effect belongs to.
enum class BatchNodeType { OWN_BUFFERS = 0, SHARED_ATLAS = 1, BATCH = 2 };
