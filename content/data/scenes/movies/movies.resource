<?xml version="1.0" encoding="UTF-8"?>
<!-- The movies: "movie_intro" (the great clock's pendulum swings, then a
     line fades in; six seconds), "movie_ending" (the same clock at the
     story's end, with its own line) and "credits" (the names roll up the screen;
     fourteen seconds). Each plays its clip "movie" once and closes at its
     end; a click or Escape after two seconds ends it earlier. -->
<resources>
	<resource name="movie_intro" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<geometry name="case" model="movie_case" local="1 0 0 0 1 0 0 0 1 384 200 0"/>
		<!-- The pivot sits under the clock's face. -->
		<geometry name="pendulum" model="movie_pendulum" motion="movie_swing" local="1 0 0 0 1 0 0 0 1 512 512 -1">
			<add_motion name="movie" first="0" last="6" length="6"/>
		</geometry>
		<text name="caption" model="movie_caption_area" motion="movie_caption" text_id="movie_intro_caption"
		      font_id="5" alignment="cc" local="1 0 0 0 1 0 0 0 1 112 110 -2">
			<add_motion name="movie" first="0" last="3" length="6"/>
		</text>
	</resource>

	<!-- The ending: the great clock's pendulum swings again and the line
	     that ends the story fades in; six seconds. -->
	<resource name="movie_ending" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<geometry name="case" model="movie_case" local="1 0 0 0 1 0 0 0 1 384 200 0"/>
		<geometry name="pendulum" model="movie_pendulum" motion="movie_swing" local="1 0 0 0 1 0 0 0 1 512 512 -1">
			<add_motion name="movie" first="0" last="6" length="6"/>
		</geometry>
		<text name="caption" model="movie_caption_area" motion="movie_caption" text_id="movie_ending_caption"
		      font_id="5" alignment="cc" local="1 0 0 0 1 0 0 0 1 112 110 -2">
			<add_motion name="movie" first="0" last="3" length="6"/>
		</text>
	</resource>

	<resource name="credits" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<object name="roll" motion="credits_roll" local="1 0 0 0 1 0 0 0 1 112 0 -1">
			<add_motion name="movie" first="0" last="1" length="14"/>
			<text name="title" model="credits_line_area" text_id="credits_title" font_id="6" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="line1" model="credits_line_area" text_id="credits_1" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -100 0"/>
			<text name="line2" model="credits_line_area" text_id="credits_2" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -150 0"/>
			<text name="line3" model="credits_line_area" text_id="credits_3" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -230 0"/>
			<text name="line4" model="credits_line_area" text_id="credits_4" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -280 0"/>
			<text name="line5" model="credits_line_area" text_id="credits_5" font_id="4" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -380 0"/>
		</object>
	</resource>
</resources>
