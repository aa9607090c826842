#include "ControlPanel.h"
#include "Forms.h"

int main(int argc, char** argv) {
    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Control_Panel);
    return vcl::Application->Run();
}
