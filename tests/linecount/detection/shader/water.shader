#version 330 core
uniform float time;
out vec4 color;

void main()
{
    color = vec4(0.0, 0.3 + 0.1 * sin(time), 0.6, 1.0);
}
