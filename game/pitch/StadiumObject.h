#pragma once

#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"

#include <memory>

// The model of one stadium: the mesh round the pitch and the material it is painted with.
struct StadiumObject {
    std::shared_ptr<const eng::MeshData> stadiumMesh;
    eng::Material stadiumMaterial;
};
