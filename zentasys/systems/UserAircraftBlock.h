// The user aircraft's data block in the host (get_user_aircraft_data of host
// module 25 gives a pointer to the pointer to it), or null when the host did
// not hand over the table or the function, or either pointer is null.
// Valid for the current frame only.
#pragma once

unsigned char* UserAircraftBlock();
