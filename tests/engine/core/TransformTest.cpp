/*
 * Compares the world pose a transform reports with one recomputed from the local poses up its
 * parent chain. The first test builds a small tree, reads the leaf's pose so that it is kept,
 * makes one change and compares again. The order read, change, read matters: without the first
 * read there would be no kept pose that could go stale. The second test makes the same comparison
 * on a tree instantiated from a JSON template.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"

using namespace engine;

namespace {

// The world matrix worked out from scratch, up the parent chain.
Matrix4x4 FromScratch(const Transform* t) {
  Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // Each ancestor goes on the left, since a point passes through the innermost local pose first:
  // for the leaf the product is root * mid * leaf.
  for (const Transform* p = t->parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

void ExpectWorldPoseFromScratch(const Transform* t) {
  Matrix4x4 want = FromScratch(t), got = t->localToWorldMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.at(r, c), want.at(r, c), 1e-4f) << "row " << r << ", column " << c;
  EXPECT_TRUE(Vector3::Approximately(t->position(), want.MultiplyPoint3x4({}), 1e-4f));
  // The rotation is composed from the local ones rather than taken from the matrix: when the
  // root's scale is {2, 0.5, 3} above a turned leaf, the matrix axes are sheared and no longer
  // show the plain rotation.
  Quaternion rotation = t->localRotation();
  for (const Transform* p = t->parent(); p; p = p->parent()) rotation = p->localRotation() * rotation;
  EXPECT_TRUE(Vector3::Approximately(t->forward(), rotation * Vector3::forward(), 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(t->up(), rotation * Vector3::up(), 1e-4f));
}

// The world pose is kept between changes; every change of the transform or of one above it shows at once,
// including one made while the pose was kept.
TEST(TransformTest, TheKeptWorldPoseFollowsEveryChangeAbove) {
  struct Case {
    const char* name;
    std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& other)> change;
  } cases[] = {
      {"the root moves", [](Transform& root, Transform&, Transform&, Transform&) { root.SetPosition({5, -2, 7}); }},
      {"the middle turns",
       [](Transform&, Transform& mid, Transform&, Transform&) { mid.SetLocalRotation(Quaternion::Euler(10, 80, -30)); }},
      {"the root grows",
       [](Transform& root, Transform&, Transform&, Transform&) { root.SetLocalScale({2, 0.5f, 3}); }},
      {"the leaf moves itself",
       [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.SetLocalPosition({0, 0, 4}); }},
      {"the leaf changes parent keeping its pose",
       [](Transform&, Transform&, Transform& leaf, Transform& other) { leaf.SetParent(&other, true); }},
      {"the leaf changes parent keeping its local pose",
       [](Transform&, Transform&, Transform& leaf, Transform& other) { leaf.SetParent(&other, false); }},
      {"the middle leaves the root",
       [](Transform&, Transform& mid, Transform&, Transform&) { mid.SetParent(nullptr, false); }},
      {"the middle turns about a point",
       [](Transform&, Transform& mid, Transform&, Transform&) { mid.RotateAround({1, 0, 0}, {0, 1, 0}, 45); }},
  };
  // A new engine for each case keeps one change from reaching the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enginetest::TestEngine eng;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid")->transform();
    Transform* leaf = GameObject::Create("Leaf")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    root->SetLocalPosition({1, 2, 3});
    root->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    mid->SetLocalPosition({0, 1, 0});
    mid->SetLocalScale({1.5f, 1.5f, 1.5f});
    // Before the change the leaf's {2, 0, 0} becomes {3, 1, 0} under mid; the root's 30 degrees
    // and offset then take it to about {3.6, 3, 1.5}.
    leaf->SetLocalPosition({2, 0, 0});
    leaf->SetLocalRotation(Quaternion::Euler(20, 0, 0));
    other->SetPosition({-3, 0, 1});
    other->SetLocalRotation(Quaternion::Euler(0, -90, 0));
    ExpectWorldPoseFromScratch(leaf);  // kept from here on
    c.change(*root, *mid, *leaf, *other);
    ExpectWorldPoseFromScratch(leaf);
    // A change to the leaf must leave mid as it was, while one at the root must reach mid too.
    ExpectWorldPoseFromScratch(mid);
  }
}

// A tree made from a template has the world pose of the poses the document gives.
TEST(TransformTest, ATemplateTreeHasTheWorldPoseOfItsDocument) {
  enginetest::TestEngine eng;
  std::vector<std::string> errors;
  auto t = eng->templates().Parse(
      R"({"object": {"name": "A", "position": [1, 0, 0], "rotation": [0, 90, 0],
                     "children": [{"name": "B", "position": [0, 0, 2], "scale": [2, 2, 2]}]}})",
      "tree", false, errors);
  ASSERT_NE(t, nullptr);
  GameObject* a = Instantiate(*t);
  Transform* b = a->transform()->Find("B");
  ASSERT_NE(b, nullptr);
  ExpectWorldPoseFromScratch(b);
  // A's 90 degrees about y turn B's offset of 2 along z into 2 along x, and A's own x of 1 makes
  // 3. B's scale does not move B itself.
  EXPECT_TRUE(Vector3::Approximately(b->position(), {3, 0, 0}, 1e-4f));
}

}  // namespace
