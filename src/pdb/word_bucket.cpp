#include "pdb/word_bucket.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<CRecord> EmptyBucket() {
  auto bucket = std::make_unique<CRecord>();
  std::fill_n(bucket->Extend(kEmptyBucketSize), kEmptyBucketSize, 0);
  return bucket;
}
