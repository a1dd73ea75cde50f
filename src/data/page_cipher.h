#pragma once

namespace velorina {

// Every page of the database file is enciphered (AES-256-CBC) and signed (HMAC-SHA1) on
// its own. The engine's stock OpenSSL routines build a new cipher and a new signer for
// every page, looking both up in OpenSSL's tables and expanding the key each time: on a
// cold read of a large roll that costs more than the deciphering itself. These routines
// do the very same work (the file's bytes are unchanged, any SQLCipher reads them) with
// a cipher and a signer keyed once and reused page after page.
//
// Called before a connection is given its key: the connection then uses them. They are put
// in only on the engine they were written for (its release and crypto library, as
// PRAGMA cipher_version and cipher_provider name them), and only after one test page
// enciphered, deciphered and signed by them and by the engine's own routines came out the
// same. Any other engine, or a test page that differs, keeps the engine's own routines for
// every page; and a page these routines fail on goes through the engine's own.
void usePageCipherCache();

// Forgets the keys kept for pages (wiping them): called when a connection closes.
void forgetPageCipherKeys();

// Whether connections opened now would use these routines.
bool pageCipherCacheInUse();

// The setting that turns the routines off (see database_settings.h): connections opened
// from then on use the engine's own routines.
void allowPageCipher(bool allowed);

// Whether the engine was found to be the one the routines were written for, and its test
// page the same both ways (false before the first connection asked).
bool pageCipherFitsEngine();

}  // namespace velorina
