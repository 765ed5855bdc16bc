/*
 * Checks that faulty templates are refused with messages that help to find the fault, and that
 * good ones are built with the right names, poses and references. The refusal cases go through
 * Errors, which requests a template and collects what is reported; the others instantiate and read
 * the transforms back.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"

using namespace engine;

namespace {

struct TemplateTest : ::testing::Test {
  TemplateTest() { enginetest::RegisterProbe(); }
  enginetest::TestEngine eng;
  // Expects the request to fail and returns all messages joined by newlines, so a fragment can be
  // sought in any of them. EXPECT_EQ does not stop the test, so the text is returned even if a
  // template was found.
  std::string Errors(std::string_view name) {
    std::vector<std::string> errors;
    EXPECT_EQ(eng->templates().Get(name, &errors), nullptr);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    return all;
  }
};

TEST_F(TemplateTest, BadDocumentsAreRefusedWithFileObjectAndField) {
  struct Case {
    const char* name;
    // Each fragment must occur somewhere in the joined text, in any order, which leaves the
    // wording around them free to change.
    std::vector<std::string> mentions;
  } cases[] = {
      {"UnknownField", {"UnknownField.json", "\"Root/Broken\"", "Probe", "unknown field \"colour\""}},
      {"WrongType", {"WrongType.json", "\"Root\"", "field \"label\"", "expected a text"}},
      {"BadRef", {"BadRef.json", "field \"target\"", "Root/Nobody"}},
      {"UnknownType", {"UnknownType.json", "unknown component type \"NoSuchThing\""}},
      {"SelfNested", {"contains itself"}},
      {"NoSuchTemplate", {"no template named \"NoSuchTemplate\""}},
  };
  for (auto& c : cases) {
    std::string errors = Errors(c.name);
    for (auto& m : c.mentions) EXPECT_NE(errors.find(m), std::string::npos) << c.name << ": " << errors;
  }
  // A refused document leaves nothing behind in the world.
  EXPECT_EQ(World::current().objectCount(), 0u);
}

TEST_F(TemplateTest, NestedTemplateTakesTheNodeNameAndPose) {
  GameObject* outer = Instantiate("Nested");
  ASSERT_NE(outer, nullptr);
  Transform* inner = outer->transform()->Find("Inner");
  ASSERT_NE(inner, nullptr);
  // The position comes from the node in the outer template that holds the nested one.
  EXPECT_EQ(inner->localPosition(), (Vector3{5, 0, 0}));
  // References inside the nested template resolve within it.
  auto* p = inner->gameObject()->GetComponent<enginetest::Probe>();
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->transform()->parent(), inner);
}

TEST_F(TemplateTest, InstantiateAtAWorldPoseUnderAParent) {
  auto* parent = GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  // The pose is given in world space. With the parent at x = 10, world (1, 1, 1) becomes local (1
  // - 10, 1, 1), which is (-9, 1, 1).
  GameObject* g = Instantiate(*eng->templates().Get("ProbeTree"), parent->transform(), {1, 1, 1},
                              Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Vector3::Approximately(g->transform()->position(), {1, 1, 1}));
  EXPECT_TRUE(Vector3::Approximately(g->transform()->localPosition(), {-9, 1, 1}));
  EXPECT_EQ(g->transform()->parent(), parent->transform());
}

}  // namespace
