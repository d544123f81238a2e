// Every platform interface in memory, for native tests: one object to set up,
// hand to the code under test as a Platform, and inspect afterwards.
//
//   MemoryPlatform os;
//   os.addFile(L"C:\\Games\\SC\\StarCraft.exe", "exe bytes");
//   os.setLock(L"C:\\Games\\SC\\STORM.DLL", FileLock::RunningImage);
//   os.failOn(FileOp::WriteNewFile, L"STORM", error::kDiskFull);
//   runCodeUnderTest(os.platform());
//   EXPECT_EQ(os.snapshot(), before);
#pragma once

#include "platform/memory/memory_desktop.h"
#include "platform/memory/memory_elevation.h"
#include "platform/memory/memory_file_dialog.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_payload_store.h"
#include "platform/memory/memory_registry.h"
#include "platform/platform.h"

namespace korvelle::platform::memory {

class MemoryPlatform : public MemoryFileSystem,
                       public MemoryRegistry,
                       public MemoryPayloadStore,
                       public MemoryDesktop,
                       public MemoryFileDialog,
                       public MemoryElevation {
public:
    MemoryPlatform();

    Platform platform();
};

}  // namespace korvelle::platform::memory
