// Shared helpers of the model checks: files in a scratch folder, running an outside tool, and
// mesh properties measured independently of how the generator built the meshes.
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <map>
#include <string>
#include <vector>

// Writes bytes to a file named after name and this process in the test's scratch folder;
// returns its path.
std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Runs a shell command and returns what it printed on standard output (empty on failure).
std::string runCommand(const std::string& command);

// The "Key: value" lines of `assimp info` output.
std::map<std::string, std::string> assimpInfo(const std::string& path);

// Directed edges (by position, welded to 1e-4) that have no partner running the other way:
// zero for a closed, consistently wound surface.
size_t unpairedEdges(const std::vector<P3>& points, const std::vector<Triangle>& triangles);

// How many triangles a ray from origin along +X crosses (odd: the origin is enclosed).
int crossingsAlongX(const std::vector<P3>& points, const std::vector<Triangle>& triangles,
                    P3 origin);
