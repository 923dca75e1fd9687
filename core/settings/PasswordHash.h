#pragma once
#include <string>

// Passwords in the users file's 50-byte password field. The old form keeps the password
// itself (only scrambled with the record); the new form is a salted, deliberately slow
// hash (Argon2id), written as printable ASCII so that the record's scrambling gives it
// back exactly:
//
//   "$S1$" + 22 characters of salt + 22 characters of hash (base64 without padding)
//
// 48 characters, within the field's 49. The prefix tells the two forms apart.
namespace spoolmar::password {

// Whether a stored password field holds the hashed form.
bool isHashed(const std::string& stored);
// The hashed form of password with a fresh random salt; empty when hashing failed (out of
// memory): the caller must then not store anything.
std::string hash(const std::string& password);
// Whether typed is the password the field holds, in either form.
bool matches(const std::string& stored, const std::string& typed);

}  // namespace spoolmar::password
