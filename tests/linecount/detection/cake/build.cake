#addin nuget:?package=Cake.Git&version=3.0.0

var target = Argument("target", "Build");

Task("Build")
    .Does(() =>
{
    DotNetBuild("./src/App.sln");
});

RunTarget(target);
