package
{
    import loom.Application;
    import loom2d.display.StageScaleMode;

    public class Main extends Application
    {
        override public function run():void
        {
            stage.scaleMode = StageScaleMode.LETTERBOX;
        }
    }
}
