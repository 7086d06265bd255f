#include "platform/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qm {
namespace {

TEST(HostErrors, ErrnoBecomesTheClassicNumber) {
  struct Case { int error; int disk; int device; };
  const Case cases[] = {
      {ENOENT, 53, 53}, {ENOTDIR, 76, 76}, {EACCES, 70, 70}, {EPERM, 70, 70},
      {EROFS, 70, 70},  {ENOSPC, 61, 61},  {EDQUOT, 61, 61}, {EMFILE, 67, 67},
      {ENFILE, 67, 67}, {EIO, 72, 57},     {ENAMETOOLONG, 64, 64}, {ENODEV, 68, 68},
      {ENXIO, 68, 68},  {EBUSY, 68, 68},   {EPROTO, 72, 57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunTimeErrorForErrno(c.error, ErrorTarget::Disk), c.disk) << c.error;
    EXPECT_EQ(RunTimeErrorForErrno(c.error, ErrorTarget::Device), c.device) << c.error;
  }
}

}  // namespace
}  // namespace qm
