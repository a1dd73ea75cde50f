#pragma once

namespace velorina {

// Every page of the database file is enciphered (AES-256-CBC) and signed (HMAC-SHA1) on
// its own. The engine's stock OpenSSL routines build a new cipher and a new signer for
// every page, looking both up in OpenSSL's tables and expanding the key each time: on a
// cold read of a large roll that costs more than the deciphering itself. These routines
// do the very same work (the file's bytes are unchanged, any SQLCipher reads them) with
// a cipher and a signer keyed once and reused page after page.
//
// Called before a connection is given its key: the connection then uses them. With an
// engine whose routines are not the ones they stand in for (another cipher, another
// release of the engine), every page goes through the engine's own routines as before.
void usePageCipherCache();

// Forgets the keys kept for pages (wiping them): called when a connection closes.
void forgetPageCipherKeys();

// Whether connections opened now would use these routines.
bool pageCipherCacheInUse();

}  // namespace velorina
