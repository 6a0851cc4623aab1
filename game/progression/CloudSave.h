#pragma once

// The one place the career screens ask for the profile to be uploaded to the cloud.
class CloudSave {
  public:
    // Uploads the whole profile when a back-end is configured; logs that none is otherwise.
    static void saveProfile();
};
