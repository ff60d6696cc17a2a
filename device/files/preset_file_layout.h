// Which Audio Unit parameters a build's preset file stores, in file order, and on which
// conditions. A file is read back in the same order, so the routing and the effect types come
// before the controls that depend on them.
#pragma once

#include <span>

enum PresetFileCondition : unsigned {
    kStoreAlways = 0,
    kStoreIfTempo1 = 1u << 0,      // processor 1's tempo stands for a delay time
    kStoreIfTempo2 = 1u << 1,      // ... processor 2's
    kStoreIfMapped = 1u << 2,      // the parameter stands for a device parameter now
    kStoreIfTwoEngines = 1u << 3,  // the processors do not run one effect together
};

struct PresetFileEntry {
    int slot;                            // the Audio Unit parameter
    unsigned conditions = kStoreAlways;  // every one must hold
};

// Each list holds exactly the rows its definition gives (the length is taken from them, so no
// empty row can stand for parameter 0).
using PresetFileEntries = std::span<const PresetFileEntry>;

// The Pelko unit's file: the routing, processor 1 with all twelve controls, then (unless both run
// one effect) processor 2 with its first four; only what stands for a device parameter.
extern const PresetFileEntries s_PelkoPresetFileEntries;
// The Vanta unit's files: the first three controls of each processor always (the files of
// earlier editors hold only those), every further control the view edits while it stands for a
// device parameter.
extern const PresetFileEntries s_VantaDualStereoPresetFileEntries;
extern const PresetFileEntries s_VantaStereoPresetFileEntries;
extern const PresetFileEntries s_VantaSurroundPresetFileEntries;
